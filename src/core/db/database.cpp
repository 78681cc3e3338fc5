#include "core/db/database.h"

#include "core/utils/clock.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace dravik {

namespace {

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

// Above this many ids a lookup is split over several statements (SQLite's parameter limit).
constexpr int kIdsPerStatement = 500;

QString locateIn(const QString& folder)
{
    if (folder.isEmpty())
        throw StoreError("The documents folder cannot be found");
    QDir().mkpath(folder);
    return QDir(folder).filePath(QString::fromLatin1(AppDatabase::kFileName));
}

template <typename R> QList<R> readAll(SqlStatement& s)
{
    QList<R> out;
    while (s.step())
        out.append(R::fromRow(s.row()));
    return out;
}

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
    std::string names, params, updates;
    for (const ColumnValue& c : columns) {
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
    SqlStatement& s = db.cached(insertSql(table, columns, conflictKey));
    int i = 0;
    for (const ColumnValue& c : columns)
        s.bind(++i, c.value);
    s.execute();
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
    close();
}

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
    return watch<QList<Tag>>(Table::tags, [](SqlConnection& db) {
        return selectAll<Tag>(
            db, R"(SELECT * FROM "tags" WHERE "deleted" = 0 ORDER BY "sort_order" ASC)");
    });
}

// The patches below restate each query's WHERE and ORDER BY in C++; the ORDER BYs end on the
// id so that the order is total and a patched list equals a fresh read, ties included. Day
// keys and ids are ASCII, where QString's order is SQLite's byte order.

// The rows of `ids` that also meet `where` (ours, with `extra` bound to its placeholders
// first): a patch decodes only the rows its list can take, which matters when a sync answer
// names thousands.
template <typename R, typename... Extra>
static QList<R> selectByIdsWhere(SqlConnection& db, const char* table, const QStringList& ids,
    const char* where, const Extra&... extra)
{
    QList<R> out;
    for (qsizetype start = 0; start < ids.size(); start += kIdsPerStatement) {
        const qsizetype n = std::min<qsizetype>(kIdsPerStatement, ids.size() - start);
        // Only the table and condition (ours) and the number of placeholders vary.
        std::string sql = std::string(R"(SELECT * FROM ")") + table + R"(" WHERE )";
        if (where)
            sql += std::string("(") + where + ") AND ";
        sql += R"("id" IN (?)";
        for (qsizetype i = 1; i < n; ++i)
            sql += ", ?";
        sql += ')';
        SqlStatement& s = db.cached(sql);
        int at = 1;
        (s.bind(at++, extra), ...);
        for (qsizetype i = 0; i < n; ++i)
            s.bind(at++, ids[start + i]);
        out.append(readAll<R>(s));
    }
    return out;
}

// Rows with one of `ids`, deleted ones included; no SQL for an empty list.
template <typename R>
static QList<R> selectByIds(SqlConnection& db, const char* table, const QStringList& ids)
{
    return selectByIdsWhere<R>(db, table, ids, nullptr);
}

WatchQuery<QList<Expense>> AppDatabase::watchExpensesBetween(QString from, QString to)
{
    auto query = [from, to](SqlConnection& db) {
        SqlStatement& s = db.cached(R"(SELECT * FROM "expenses")"
                                    R"( WHERE "deleted" = 0 AND "spent_on" BETWEEN ? AND ?)"
                                    R"( ORDER BY "spent_on" DESC, "updated_at_ms" DESC, "id" ASC)");
        s.bindAll(from, to);
        return readAll<Expense>(s);
    };
    RowPatch<Expense> patch{
        Table::expenses,
        [from, to](const Expense& e) { return !e.deleted && from <= e.spentOn && e.spentOn <= to; },
        [](const Expense& a, const Expense& b) {
            if (a.spentOn != b.spentOn)
                return a.spentOn > b.spentOn;
            if (a.updatedAtMs != b.updatedAtMs)
                return a.updatedAtMs > b.updatedAtMs;
            return a.id < b.id;
        },
        [from, to](SqlConnection& db, const QStringList& ids) {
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
            if (a.purchased != b.purchased)
                return !a.purchased;
            if (a.priority != b.priority)
                return a.priority < b.priority;
            if (a.updatedAtMs != b.updatedAtMs)
                return a.updatedAtMs > b.updatedAtMs;
            return a.id < b.id;
        },
        [](SqlConnection& db, const QStringList& ids) {
            return selectByIds<WishlistItem>(db, "wishlist_items", ids);
        },
    };
    return WatchQuery<QList<WishlistItem>>(
        core_, Table::wishlistItems, std::move(query), std::move(patch));
}

static QList<Expense> selectRecurring(SqlConnection& db)
{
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

// The newest live one-off expenses by stamp, ties by the later row first, for the quick-add
// sheet each time it opens. There is no index on the stamp: SQLite's ORDER BY ... LIMIT puts
// every row through its sorter (1.3 s at a million rows); reading the stamps alone and keeping
// the newest here costs a fifth of that. The table is read in slices of its rows, one job each,
// so that a write made meanwhile (the sheet's own Enter) waits for one slice, not the whole
// table. A write between two slices may have moved a row already passed, so then the scan
// starts again; only the rows kept are decoded, at the end.
namespace {
class NewestExpensesScan {
public:
    explicit NewestExpensesScan(int limit)
        : limit_(limit)
    {
    }

    // Reads the next slice; true when the table is read (or must be read again, see finish).
    bool slice(SqlConnection& db)
    {
        if (last_ < 0) {
            changesAtStart_ = db.totalChanges();
            last_ = db.cached(R"(SELECT max("rowid") AS "last" FROM "expenses")")
                        .first([](const SqlRow& r) {
                            return r.isNull("last") ? std::int64_t(0) : r.int64("last");
                        })
                        .value_or(0);
            next_ = 0;
            newest_.clear();
        }
        if (db.totalChanges() != changesAtStart_) {
            stale_ = true;
            return true;
        }
        const std::int64_t to = std::min(last_, next_ + kRowsPerSlice);
        scan(db, next_, to);
        next_ = to;
        return next_ >= last_;
    }

    // The rows kept, newest first; read again in one job if a write came between the slices
    // more than `restarts` times.
    std::optional<QList<Expense>> finish(SqlConnection& db, bool lastTry)
    {
        if (stale_ || db.totalChanges() != changesAtStart_) {
            stale_ = false;
            last_ = -1;
            if (!lastTry)
                return std::nullopt;
            newest_.clear();
            scan(db, 0, std::numeric_limits<std::int64_t>::max());
        }
        return rows(db);
    }

private:
    struct Stamp {
        std::int64_t at;
        std::int64_t rowid;
        bool operator>(const Stamp& o) const { return at != o.at ? at > o.at : rowid > o.rowid; }
    };
    static constexpr std::int64_t kRowsPerSlice = 50'000;

    void scan(SqlConnection& db, std::int64_t after, std::int64_t upTo)
    {
        // A min-heap of the newest so far: its top is the oldest kept.
        const auto older = std::greater<Stamp>();
        SqlStatement& st = db.cached(R"(SELECT "updated_at_ms", "rowid" FROM "expenses")"
                                     R"( WHERE "rowid" > ? AND "rowid" <= ?)"
                                     R"( AND "deleted" = 0 AND "recurrence" = 'none')");
        st.bindAll(after, upTo);
        while (st.step()) {
            const SqlRow row = st.row();
            const Stamp s{row.int64("updated_at_ms"), row.int64("rowid")};
            if (int(newest_.size()) == limit_) {
                if (!(s > newest_.front()))
                    continue;
                std::pop_heap(newest_.begin(), newest_.end(), older);
                newest_.back() = s;
            } else {
                newest_.push_back(s);
            }
            std::push_heap(newest_.begin(), newest_.end(), older);
        }
        st.reset();
    }

    QList<Expense> rows(SqlConnection& db)
    {
        if (newest_.empty())
            return {};
        std::sort(newest_.begin(), newest_.end(), std::greater<Stamp>());
        std::string sql
            = R"(SELECT *, "rowid" AS "row_number" FROM "expenses" WHERE "rowid" IN (?)";
        for (std::size_t i = 1; i < newest_.size(); ++i)
            sql += ", ?";
        sql += ')';
        SqlStatement& fetch = db.cached(sql);
        for (std::size_t i = 0; i < newest_.size(); ++i)
            fetch.bind(int(i) + 1, newest_[i].rowid);
        QHash<std::int64_t, Expense> byRow;
        byRow.reserve(qsizetype(newest_.size()));
        while (fetch.step()) {
            const SqlRow row = fetch.row();
            byRow.insert(row.int64("row_number"), Expense::fromRow(row));
        }
        fetch.reset();
        QList<Expense> out;
        out.reserve(qsizetype(newest_.size()));
        for (const Stamp& s : newest_)
            if (auto it = byRow.constFind(s.rowid); it != byRow.constEnd())
                out.append(*it);
        return out;
    }

    int limit_;
    std::vector<Stamp> newest_;
    std::int64_t next_ = 0;
    std::int64_t last_ = -1;
    std::int64_t changesAtStart_ = 0;
    bool stale_ = false;
};
} // namespace

QCoro::Task<QList<Expense>> AppDatabase::recentExpensesOnce()
{
    // Only the shared core is used past the first wait.
    auto core = core_;
    auto scan = std::make_shared<NewestExpensesScan>(kRecentExpensesLimit);
    // Writes coming between the slices again and again (a sync of many pages) end in one read
    // of the whole table at the third try.
    constexpr int kTries = 3;
    for (int attempt = 1;; ++attempt) {
        for (;;) {
            std::function<bool(SqlConnection&)> slice
                = [scan](SqlConnection& db) { return scan->slice(db); };
            auto sliceTask = runOn<bool>(core, std::move(slice));
            if (co_await sliceTask)
                break;
        }
        const bool lastTry = attempt == kTries;
        std::function<std::optional<QList<Expense>>(SqlConnection&)> finish
            = [scan, lastTry](SqlConnection& db) { return scan->finish(db, lastTry); };
        auto finishTask = runOn<std::optional<QList<Expense>>>(core, std::move(finish));
        std::optional<QList<Expense>> rows = co_await finishTask;
        if (rows)
            co_return std::move(*rows);
    }
}

QCoro::Task<QList<Expense>> AppDatabase::allExpensesOnce()
{
    return run<QList<Expense>>([](SqlConnection& db) {
        return selectAll<Expense>(
            db, R"(SELECT * FROM "expenses" WHERE "deleted" = 0 ORDER BY "spent_on" ASC)");
    });
}

QCoro::Task<QList<Expense>> AppDatabase::expensesByIdsOnce(QStringList ids)
{
    if (ids.isEmpty())
        co_return QList<Expense>();
    ids.removeDuplicates(); // a row found by two chunks would come back twice
    std::function<QList<Expense>(SqlConnection&)> job
        = [ids](SqlConnection& db) { return selectByIds<Expense>(db, "expenses", ids); };
    auto task = run<QList<Expense>>(std::move(job));
    co_return co_await task;
}

QCoro::Task<QList<Tag>> AppDatabase::pendingTags()
{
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

// At most `limit` pending rows of `table` whose id sorts after `afterId`, by id. Walking the
// key's index finds them at once when most rows are pending (the first sync of a full
// store), but visits every row when few are, as in every later sync: a second at a million
// rows. So the walk has a budget; past it, one scan of the table sorts what is left.
template <typename R>
QList<R> pendingPage(SqlConnection& db, std::string_view table, const QString& afterId, int limit)
{
    QList<R> out;
    if (limit <= 0)
        return out;
    const std::string from = "FROM \"" + std::string(table) + "\" ";
    SqlStatement& walk = db.cached("SELECT * " + from + R"(WHERE "id" > ? ORDER BY "id")");
    walk.reset();
    walk.bindAll(afterId);
    QString walkedTo;
    for (int budget = 4 * limit; out.size() < limit; --budget) {
        if (!walk.step()) {
            walk.reset();
            return out;
        }
        const SqlRow row = walk.row();
        if (row.boolean("pending"))
            out.append(R::fromRow(row));
        if (budget == 1) {
            walkedTo = row.text("id");
            break;
        }
    }
    walk.reset();
    if (out.size() == limit)
        return out;

    SqlStatement& scan = db.cached("SELECT * " + from
        + R"(NOT INDEXED WHERE "pending" = 1 AND "id" > ? ORDER BY "id" LIMIT ?)");
    scan.reset();
    scan.bindAll(walkedTo, limit - int(out.size()));
    out.append(readAll<R>(scan));
    scan.reset();
    return out;
}

QCoro::Task<QList<Tag>> AppDatabase::pendingTagsAfter(QString afterId, int limit)
{
    return run<QList<Tag>>([afterId, limit](SqlConnection& db) {
        return pendingPage<Tag>(db, "tags", afterId, limit);
    });
}

QCoro::Task<QList<Expense>> AppDatabase::pendingExpensesAfter(QString afterId, int limit)
{
    return run<QList<Expense>>([afterId, limit](SqlConnection& db) {
        return pendingPage<Expense>(db, "expenses", afterId, limit);
    });
}

QCoro::Task<QList<WishlistItem>> AppDatabase::pendingWishlistAfter(QString afterId, int limit)
{
    return run<QList<WishlistItem>>([afterId, limit](SqlConnection& db) {
        return pendingPage<WishlistItem>(db, "wishlist_items", afterId, limit);
    });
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
    stamped.checkInsert();
    std::function<void(SqlConnection&)> job = [columns = stamped.toColumns()](SqlConnection& db) {
        insertRow(db, "expenses", columns, "id");
    };
    auto task = run<void>(std::move(job), Written().rows(Table::expenses, {stamped.id.value()}));
    co_await task;
}

QCoro::Task<> AppDatabase::upsertWishlistItem(WishlistItemsCompanion changes)
{
    const WishlistItemsCompanion stamped = changes.copyWith(nowMs());
    stamped.checkInsert();
    std::function<void(SqlConnection&)> job = [columns = stamped.toColumns()](SqlConnection& db) {
        insertRow(db, "wishlist_items", columns, "id");
    };
    auto task
        = run<void>(std::move(job), Written().rows(Table::wishlistItems, {stamped.id.value()}));
    co_await task;
}

QCoro::Task<> AppDatabase::softDeleteExpense(QString id)
{
    return run<void>(
        [id, now = nowMs()](SqlConnection& db) {
            db.cached(R"(UPDATE "expenses" SET "updated_at_ms" = ?, "deleted" = 1, "pending" = 1)"
                      R"( WHERE "id" = ?)")
                .bindAll(now, id)
                .execute();
        },
        Written().rows(Table::expenses, {id}));
}

QCoro::Task<> AppDatabase::softDeleteWishlistItem(QString id)
{
    return run<void>(
        [id, now = nowMs()](SqlConnection& db) {
            db.cached(R"(UPDATE "wishlist_items" SET "updated_at_ms" = ?, "deleted" = 1,)"
                      R"( "pending" = 1 WHERE "id" = ?)")
                .bindAll(now, id)
                .execute();
        },
        Written().rows(Table::wishlistItems, {id}));
}

QCoro::Task<> AppDatabase::purchaseWishlistItem(
    ExpensesCompanion expense, WishlistItemsCompanion item)
{
    const std::int64_t now = nowMs();
    const ExpensesCompanion stampedExpense = expense.copyWith(now);
    const WishlistItemsCompanion stampedItem = item.copyWith(now);
    stampedExpense.checkInsert();
    stampedItem.checkInsert();
    std::function<void(SqlConnection&)> job
        = [expenseColumns = stampedExpense.toColumns(), itemColumns = stampedItem.toColumns()](
              SqlConnection& db) {
              insertRow(db, "expenses", expenseColumns, "id");
              insertRow(db, "wishlist_items", itemColumns, "id");
          };
    Written written;
    written.rows(Table::expenses, {stampedExpense.id.value()})
        .rows(Table::wishlistItems, {stampedItem.id.value()});
    auto task = runOn<void>(core_, wrapInTransaction<void>(std::move(job)), std::move(written));
    co_await task;
}

// ---- key-value pairs ----

QCoro::Task<std::optional<QString>> AppDatabase::getValue(QString key)
{
    return run<std::optional<QString>>([key](SqlConnection& db) {
        return db.cached(R"(SELECT "value" FROM "key_values" WHERE "key" = ?)")
            .bindAll(key)
            .first([](const SqlRow& row) { return row.text("value"); });
    });
}

QCoro::Task<> AppDatabase::setValue(QString key, QString value)
{
    const KeyValuesCompanion pair = KeyValuesCompanion::insert(key, value);
    return run<void>([columns = pair.toColumns()](
                         SqlConnection& db) { insertRow(db, "key_values", columns, "key"); },
        Table::keyValues);
}

QCoro::Task<> AppDatabase::deleteValue(QString key)
{
    return run<void>(
        [key](SqlConnection& db) {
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
            db.execute("PRAGMA secure_delete = ON");
            std::exception_ptr failure;
            try {
                db.cached(R"(DELETE FROM "key_values" WHERE "key" = ?)").bindAll(key).execute();
            } catch (...) {
                failure = std::current_exception();
            }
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
        return row.int64("n");
    });
}

QCoro::Task<> AppDatabase::seedIfEmpty()
{
    // Only the shared core and values taken before it are used past the first wait.
    auto core = core_;
    const std::int64_t now = nowMs();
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
        tag.sortOrder = std::int64_t(i);
        tag.updatedAtMs = now;
        tag.checkInsert();
        rows.append(tag.toColumns());
    }
    std::function<void(SqlConnection&)> insert = [rows](SqlConnection& db) {
        for (const ColumnValues& columns : rows)
            insertRow(db, "tags", columns);
    };
    auto insertTask = runOn<void>(core, wrapInTransaction<void>(std::move(insert)), Table::tags);
    co_await insertTask;
}

} // namespace dravik
