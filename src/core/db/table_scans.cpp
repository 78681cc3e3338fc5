#include "core/db/table_scans.h"

#include "core/db/import_hold.h"
#include "core/db/job.h"
#include "core/db/select_rows.h"
#include "core/db/sql.h"
#include "core/db/sync_refusals.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <queue>
#include <utility>
#include <vector>

namespace dravik::detail {

namespace {

// About 8 ms of reading: a write waits at most that long.
constexpr std::int64_t kRowsPerSlice = 25'000;
std::int64_t lastRowid(SqlConnection& db, const std::string& table)
{
    // Only the table's name (ours) goes into the text.
    return db.cached("SELECT max(\"rowid\") AS \"last\" FROM \"" + table + "\"")
        .first([](const SqlRow& r) { return r.isNull("last") ? 0 : r.int64("last"); })
        .value_or(0);
}

using SliceRead = std::function<bool(SqlConnection&, std::int64_t after, std::int64_t upTo)>;

// Calls `read` on the worker for each slice (after, upTo] of the rowids of `table` as they were
// when the reading began, one job per slice, until the table is read (true) or `read` says
// to stop (false).
QCoro::Task<bool> inSlices(std::shared_ptr<StoreCore> core, std::string table, SliceRead read)
{
    // Set by the first slice; rows added afterwards are not this reading's.
    auto last = std::make_shared<std::int64_t>(-1);
    std::int64_t after = 0;
    for (;;) {
        std::function<std::optional<std::int64_t>(SqlConnection&)> job
            = [last, after, read, table](SqlConnection& db) -> std::optional<std::int64_t> {
            if (*last < 0)
                *last = lastRowid(db, table);
            const std::int64_t upTo = std::min(*last, after + kRowsPerSlice);
            if (!read(db, after, upTo))
                return std::nullopt;
            return upTo;
        };
        JobAwaiter<std::optional<std::int64_t>> slice(core, std::move(job), Written());
        const std::optional<std::int64_t> upTo = co_await slice;
        if (!upTo)
            co_return false;
        if (*upTo >= *last)
            co_return true;
        after = *upTo;
    }
}

// ---- the newest expenses ----

// SQLite's ORDER BY ... LIMIT on the stamp puts every row through its sorter (1.4 s at a
// million rows); reading the stamps alone and keeping the newest here costs a fifth of that,
// and only the rows kept are decoded, at the end.
class NewestScan {
public:
    explicit NewestScan(int limit)
        : limit_(limit)
    {
    }

    // One slice; false when a write came since the first one, which may have moved a row
    // already passed.
    bool slice(SqlConnection& db, std::int64_t after, std::int64_t upTo)
    {
        if (after == 0) {
            newest_.clear();
            changesAtStart_ = db.totalChanges();
        } else if (db.totalChanges() != changesAtStart_) {
            return false;
        }
        add(db, after, upTo);
        return true;
    }

    // The rows kept, newest first; nothing when the slices must be read again, except on the
    // last try, which reads the whole table in this one job instead.
    std::optional<QList<Expense>> finish(SqlConnection& db, bool whole, bool lastTry)
    {
        if (!whole || db.totalChanges() != changesAtStart_) {
            if (!lastTry)
                return std::nullopt;
            newest_.clear();
            add(db, 0, std::numeric_limits<std::int64_t>::max());
        }
        return rows(db);
    }

private:
    struct Stamp {
        std::int64_t at;
        std::int64_t rowid;
        bool operator>(const Stamp& o) const { return at != o.at ? at > o.at : rowid > o.rowid; }
    };

    void add(SqlConnection& db, std::int64_t after, std::int64_t upTo)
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
        std::sort(newest_.begin(), newest_.end(), std::greater<Stamp>());
        std::vector<std::int64_t> rowids;
        rowids.reserve(newest_.size());
        for (const Stamp& s : newest_)
            rowids.push_back(s.rowid);
        const QHash<std::int64_t, Expense> byRow = liveExpensesByRowid(db, rowids);
        QList<Expense> out;
        out.reserve(qsizetype(rowids.size()));
        for (std::int64_t rowid : rowids)
            if (auto it = byRow.constFind(rowid); it != byRow.constEnd())
                out.append(*it);
        return out;
    }

    int limit_;
    std::vector<Stamp> newest_;
    std::int64_t changesAtStart_ = 0;
};

// ---- deleted rows ----

// The newest deletions, kept in a min-heap by stamp as the slices go by; only the rows kept
// are decoded, at the end.
class DeletedScan {
public:
    DeletedScan(std::string table, std::int64_t since, int limit)
        : table_(std::move(table))
        , since_(since)
        , limit_(limit)
    {
    }

    void add(SqlConnection& db, std::int64_t after, std::int64_t upTo)
    {
        const auto older = std::greater<Stamp>();
        // Only the table's name (ours) goes into the text.
        SqlStatement& st = db.cached(R"(SELECT "updated_at_ms", "rowid" FROM ")" + table_
            + R"(" WHERE "rowid" > ? AND "rowid" <= ? AND "deleted" = 1 AND "updated_at_ms" >= ?)");
        st.bindAll(after, upTo, since_);
        while (st.step()) {
            const SqlRow row = st.row();
            const Stamp s{row.int64("updated_at_ms"), row.int64("rowid")};
            if (int(kept_.size()) == limit_) {
                if (!(s > kept_.front()))
                    continue;
                std::pop_heap(kept_.begin(), kept_.end(), older);
                kept_.back() = s;
            } else {
                kept_.push_back(s);
            }
            std::push_heap(kept_.begin(), kept_.end(), older);
        }
        st.reset();
    }

    template <typename R> QList<R> rows(SqlConnection& db)
    {
        std::sort(kept_.begin(), kept_.end(), std::greater<Stamp>());
        QHash<std::int64_t, R> byRow;
        for (std::size_t start = 0; start < kept_.size(); start += std::size_t(kIdsPerStatement)) {
            const std::size_t n = std::min(std::size_t(kIdsPerStatement), kept_.size() - start);
            // Only the table's name and the number of placeholders vary.
            std::string sql = R"(SELECT *, "rowid" AS "row_number" FROM ")" + table_
                + R"(" WHERE "deleted" = 1 AND "rowid" IN (?)";
            for (std::size_t i = 1; i < n; ++i)
                sql += ", ?";
            sql += ')';
            SqlStatement& fetch = db.cached(sql);
            for (std::size_t i = 0; i < n; ++i)
                fetch.bind(int(i) + 1, kept_[start + i].rowid);
            while (fetch.step()) {
                const SqlRow row = fetch.row();
                byRow.insert(row.int64("row_number"), R::fromRow(row));
            }
        }
        QList<R> out;
        out.reserve(qsizetype(kept_.size()));
        for (const Stamp& s : kept_)
            if (auto it = byRow.constFind(s.rowid); it != byRow.constEnd())
                out.append(*it);
        return out;
    }

private:
    struct Stamp {
        std::int64_t at;
        std::int64_t rowid;
        bool operator>(const Stamp& o) const { return at != o.at ? at > o.at : rowid > o.rowid; }
    };
    std::string table_;
    std::int64_t since_;
    int limit_;
    std::vector<Stamp> kept_;
};

// ---- pending rows ----

// The first part of a page: a walk of the key's index from `afterId`, which finds the pending
// rows at once when most rows are (the first sync of a full store), with a budget, since it
// visits every row when few are (every later sync: 2.6 s at a million rows). Where the budget
// ran out, the walk stopped after `walkedTo`.
template <typename R> struct Walk {
    QList<R> rows;
    std::optional<QString> walkedTo;
};

// The refused versions of a table's rows, by id: few, so held while a page is read.
QHash<QString, std::int64_t> refusedVersions(SqlConnection& db, const std::string& table)
{
    SqlStatement& st
        = db.cached(R"(SELECT "id", "updated_at_ms" FROM "sync_refusals" WHERE "table_name" = ?)");
    st.bindAll(QString::fromStdString(table));
    QHash<QString, std::int64_t> out;
    while (st.step()) {
        const SqlRow row = st.row();
        out.insert(row.text("id"), row.int64("updated_at_ms"));
    }
    st.reset();
    return out;
}

// A pending row goes out unless the server refused this very version of it.
constexpr const char* kNotRefused = R"( AND NOT EXISTS (SELECT 1 FROM "sync_refusals" AS r)"
                                    R"( WHERE r."table_name" = ? AND r."id" = t."id")"
                                    R"( AND r."updated_at_ms" = t."updated_at_ms"))";

template <typename R>
Walk<R> walkPending(SqlConnection& db, const std::string& table, const QString& afterId, int limit)
{
    Walk<R> out;
    const QHash<QString, std::int64_t> refused = refusedVersions(db, table);
    // Held rows are few beside a walk's budget only while an import finishes: looked up one
    // by one then, never otherwise.
    const bool importing = import_hold::any(db);
    SqlStatement& walk
        = db.cached("SELECT * FROM \"" + table + R"(" WHERE "id" > ? ORDER BY "id")");
    walk.bindAll(afterId);
    for (int budget = 2 * limit; out.rows.size() < limit; --budget) {
        if (!walk.step())
            break;
        const SqlRow row = walk.row();
        if (row.boolean("pending")) {
            const auto it = refused.constFind(row.text("id"));
            if ((it == refused.constEnd() || *it != row.int64("updated_at_ms"))
                && !(importing && import_hold::holds(db, row.text("id"))))
                out.rows.append(R::fromRow(row));
        }
        if (budget == 1) {
            if (out.rows.size() < limit)
                out.walkedTo = row.text("id");
            break;
        }
    }
    walk.reset();
    return out;
}

// The rest of a page: the pending rows with the smallest ids after `after`, from a scan of
// the table in slices.
class PendingScan {
public:
    PendingScan(QString after, int limit)
        : after_(std::move(after))
        , limit_(limit)
    {
    }

    void add(SqlConnection& db, const std::string& table, std::int64_t from, std::int64_t upTo)
    {
        SqlStatement& st = db.cached("SELECT \"id\" FROM \"" + table
            + R"(" AS t WHERE t."rowid" > ? AND t."rowid" <= ? AND t."pending" = 1 AND t."id" > ?)"
            + kNotRefused + kNotHeldByImport);
        st.bindAll(from, upTo, after_, QString::fromStdString(table));
        while (st.step()) {
            const std::string text = st.row().utf8("id");
            QByteArray id(text.data(), qsizetype(text.size()));
            if (int(smallest_.size()) == limit_) {
                if (!(id < smallest_.top()))
                    continue;
                smallest_.pop();
            }
            smallest_.push(std::move(id));
        }
        st.reset();
    }

    template <typename R> QList<R> rows(SqlConnection& db, const std::string& table)
    {
        QStringList ids;
        ids.reserve(qsizetype(smallest_.size()));
        for (; !smallest_.empty(); smallest_.pop())
            ids.append(QString::fromUtf8(smallest_.top()));
        QList<R> out = selectByIdsWhere<R>(db, table.c_str(), ids, R"("pending" = 1)");
        std::sort(out.begin(), out.end(),
            [](const R& a, const R& b) { return a.id.toUtf8() < b.id.toUtf8(); });
        return out;
    }

private:
    QString after_;
    int limit_;
    // A max-heap of the smallest ids so far: its top is the largest kept. In UTF-8, whose
    // byte order is the order of SQLite's "id" > ?, which the next page asks for.
    std::priority_queue<QByteArray> smallest_;
};

// ---- every expense by day ----

// The day and row of every live expense, as runs sorted slice by slice, then merged a batch
// at a time: no job sorts the whole table.
class ByDayScan {
public:
    void add(SqlConnection& db, std::int64_t after, std::int64_t upTo)
    {
        SqlStatement& st = db.cached(R"(SELECT "spent_on", "rowid" FROM "expenses")"
                                     R"( WHERE "rowid" > ? AND "rowid" <= ? AND "deleted" = 0)");
        st.bindAll(after, upTo);
        std::vector<Key> run;
        while (st.step()) {
            const SqlRow row = st.row();
            run.push_back({row.utf8("spent_on"), row.int64("rowid")});
        }
        st.reset();
        if (run.empty())
            return;
        std::sort(run.begin(), run.end());
        heads_.push({run.front(), runs_.size(), 0});
        runs_.push_back(std::move(run));
    }

    // The next `count` rows in order to `each`; false once every row is handed on.
    bool next(SqlConnection& db, std::size_t count, const std::function<void(const Expense&)>& each)
    {
        std::vector<std::int64_t> rowids;
        rowids.reserve(count);
        while (rowids.size() < count && !heads_.empty()) {
            Head head = heads_.top();
            heads_.pop();
            rowids.push_back(head.key.rowid);
            const std::vector<Key>& run = runs_[head.run];
            if (++head.at < run.size()) {
                head.key = run[head.at];
                heads_.push(head);
            } else {
                std::vector<Key>().swap(runs_[head.run]); // done with it
            }
        }
        const QHash<std::int64_t, Expense> byRow = liveExpensesByRowid(db, rowids);
        for (std::int64_t rowid : rowids)
            if (auto it = byRow.constFind(rowid); it != byRow.constEnd())
                each(*it);
        return !heads_.empty();
    }

private:
    struct Key {
        std::string day;
        std::int64_t rowid;
        bool operator<(const Key& o) const { return day != o.day ? day < o.day : rowid < o.rowid; }
    };
    struct Head {
        Key key;
        std::size_t run;
        std::size_t at;
        // The smallest key on top of the queue.
        bool operator<(const Head& o) const { return o.key < key; }
    };
    std::vector<std::vector<Key>> runs_;
    std::priority_queue<Head> heads_;
};

} // namespace

QCoro::Task<> expensesByDay(
    std::shared_ptr<StoreCore> core, std::function<void(const Expense&)> each)
{
    auto scan = std::make_shared<ByDayScan>();
    SliceRead read = [scan](SqlConnection& db, std::int64_t after, std::int64_t upTo) {
        scan->add(db, after, upTo);
        return true;
    };
    auto reading = inSlices(core, "expenses", std::move(read));
    co_await reading;
    // About as long as a slice to read and hand on.
    constexpr std::size_t kRowsPerBatch = 2'000;
    for (;;) {
        std::function<bool(SqlConnection&)> batch
            = [scan, each](SqlConnection& db) { return scan->next(db, kRowsPerBatch, each); };
        JobAwaiter<bool> handing(core, std::move(batch), Written());
        if (!co_await handing)
            break;
    }
}

QCoro::Task<QList<Expense>> newestExpenses(std::shared_ptr<StoreCore> core, int limit)
{
    auto scan = std::make_shared<NewestScan>(limit);
    constexpr int kTries = 3;
    for (int attempt = 1;; ++attempt) {
        SliceRead read = [scan](SqlConnection& db, std::int64_t after, std::int64_t upTo) {
            return scan->slice(db, after, upTo);
        };
        auto reading = inSlices(core, "expenses", std::move(read));
        const bool whole = co_await reading;
        const bool lastTry = attempt == kTries;
        std::function<std::optional<QList<Expense>>(SqlConnection&)> finish =
            [scan, whole, lastTry](SqlConnection& db) { return scan->finish(db, whole, lastTry); };
        JobAwaiter<std::optional<QList<Expense>>> finishing(core, std::move(finish), Written());
        std::optional<QList<Expense>> rows = co_await finishing;
        if (rows)
            co_return std::move(*rows);
    }
}

template <typename R>
QCoro::Task<QList<R>> pendingRowsAfter(
    std::shared_ptr<StoreCore> core, std::string table, QString afterId, int limit)
{
    if (limit <= 0)
        co_return QList<R>();
    std::function<Walk<R>(SqlConnection&)> walk = [table, afterId, limit](SqlConnection& db) {
        return walkPending<R>(db, table, afterId, limit);
    };
    JobAwaiter<Walk<R>> walking(core, std::move(walk), Written());
    Walk<R> walked = co_await walking;
    if (!walked.walkedTo)
        co_return std::move(walked.rows);

    auto rest = std::make_shared<PendingScan>(*walked.walkedTo, limit - int(walked.rows.size()));
    SliceRead read = [rest, table](SqlConnection& db, std::int64_t after, std::int64_t upTo) {
        rest->add(db, table, after, upTo);
        return true;
    };
    auto reading = inSlices(core, table, std::move(read));
    co_await reading;
    std::function<QList<R>(SqlConnection&)> fetch
        = [rest, table](SqlConnection& db) { return rest->template rows<R>(db, table); };
    JobAwaiter<QList<R>> fetching(core, std::move(fetch), Written());
    const QList<R> more = co_await fetching;
    walked.rows.append(more);
    co_return std::move(walked.rows);
}

QCoro::Task<SyncBacklog> syncBacklog(std::shared_ptr<StoreCore> core)
{
    auto count = std::make_shared<std::int64_t>(0);
    for (const char* table : {"tags", "expenses", "wishlist_items"}) {
        const std::string name = table;
        SliceRead read = [count, name](SqlConnection& db, std::int64_t after, std::int64_t upTo) {
            SqlStatement& st = db.cached(R"(SELECT count(*) AS "n" FROM ")" + name
                + R"(" AS t WHERE t."rowid" > ? AND t."rowid" <= ? AND t."pending" = 1)"
                + kNotRefused + kNotHeldByImport);
            *count += st.bindAll(after, upTo, QString::fromStdString(name))
                          .first([](const SqlRow& r) { return r.int64("n"); })
                          .value_or(0);
            return true;
        };
        auto reading = inSlices(core, name, std::move(read));
        co_await reading;
    }
    std::function<QList<RefusedRow>(SqlConnection&)> refusals
        = [](SqlConnection& db) { return sync_refusals::standing(db); };
    JobAwaiter<QList<RefusedRow>> listing(core, std::move(refusals), Written());
    SyncBacklog out;
    out.refused = co_await listing;
    out.pending = *count;
    co_return out;
}

template <typename R>
QCoro::Task<QList<R>> deletedRowsSince(
    std::shared_ptr<StoreCore> core, std::string table, std::int64_t sinceMs, int limit)
{
    if (limit <= 0)
        co_return QList<R>();
    auto scan = std::make_shared<DeletedScan>(table, sinceMs, limit);
    SliceRead read = [scan](SqlConnection& db, std::int64_t after, std::int64_t upTo) {
        scan->add(db, after, upTo);
        return true;
    };
    auto reading = inSlices(core, table, std::move(read));
    co_await reading;
    std::function<QList<R>(SqlConnection&)> fetch
        = [scan](SqlConnection& db) { return scan->template rows<R>(db); };
    JobAwaiter<QList<R>> fetching(core, std::move(fetch), Written());
    co_return co_await fetching;
}

template QCoro::Task<QList<Expense>> deletedRowsSince<Expense>(
    std::shared_ptr<StoreCore>, std::string, std::int64_t, int);
template QCoro::Task<QList<WishlistItem>> deletedRowsSince<WishlistItem>(
    std::shared_ptr<StoreCore>, std::string, std::int64_t, int);

template QCoro::Task<QList<Tag>> pendingRowsAfter<Tag>(
    std::shared_ptr<StoreCore>, std::string, QString, int);
template QCoro::Task<QList<Expense>> pendingRowsAfter<Expense>(
    std::shared_ptr<StoreCore>, std::string, QString, int);
template QCoro::Task<QList<WishlistItem>> pendingRowsAfter<WishlistItem>(
    std::shared_ptr<StoreCore>, std::string, QString, int);

} // namespace dravik::detail
