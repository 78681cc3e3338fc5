// Month query and write-to-emission on a store of realistic size: 100,000 expenses over five
// years and 2,000 wishlist items, with the schema as shipped (no index beyond primary keys).
//
//   bench_store                      all figures
//   --benchmark_filter=Month         the month query through the store, the wrapper, bare sqlite3
//   --benchmark_filter="Recent|Pending|During"  the reads that go through every expense, and
//                                    what they cost a write made meanwhile
//   --benchmark_filter=RecentlyDeleted  the newest deleted rows, read in slices
//   --benchmark_filter=Backup        a snapshot of the store (online backup in steps, then its
//                                    integrity check) and how long writes made meanwhile wait
//
// Benchmarks that cross to the store's worker report the process CPU time (both threads) next
// to the wall time; on a busy machine the former is the steadier figure.
//
// The argument "variant" picks the file: 0 is the store as shipped; 1 to 3 are copies with
// an index on expenses.spent_on and/or WAL journal mode, made here only, to show what each
// would change (see Files).

#include "core/db/database.h"
#include "core/db/select_rows.h"
#include "core/db/sql.h"
#include "core/utils/clock.h"

#include "quick_add_row.h"
#include "run_task.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <optional>

namespace dravik {
namespace {

// The stamps of the writes: real time, as the application's.
Clock& storeClock()
{
    static SystemClock clock;
    return clock;
}

constexpr int kExpenses = 100'000;
constexpr int kWishlistItems = 2'000;
const QString kFrom = QStringLiteral("2024-03-01");
const QString kTo = QStringLiteral("2024-03-31");
constexpr const char* kMonthSql = R"(SELECT * FROM "expenses")"
                                  R"( WHERE "deleted" = 0 AND "spent_on" BETWEEN ? AND ?)"
                                  R"( ORDER BY "spent_on" DESC, "updated_at_ms" DESC)";

template <typename T> T run(QCoro::Task<T> task)
{
    return bench::runTask(std::move(task));
}

// A version-4-shaped id that looks random, the same for the same `i`: the ids of a real
// store are random, so the key's index is in no order of the table's rows.
QString randomLookingId(int i)
{
    auto mix = [](std::uint64_t z) {
        z += 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    };
    const std::uint64_t hi = mix(std::uint64_t(i));
    const std::uint64_t lo = mix(std::uint64_t(i) + 0x5bd1e995ull);
    const QString hex = QStringLiteral("%1%2")
                            .arg(hi, 16, 16, QLatin1Char('0'))
                            .arg(lo, 16, 16, QLatin1Char('0'));
    return QStringLiteral("%1-%2-4%3-8%4-%5")
        .arg(hex.mid(0, 8), hex.mid(8, 4), hex.mid(13, 3), hex.mid(17, 3), hex.mid(20, 12));
}

void fill(AppDatabase& db, int count = kExpenses)
{
    run(db.transaction(
        [count](SqlConnection& c) {
            auto& e = c.cached(
                R"(INSERT INTO "expenses" ("id", "title", "note", "amount_minor", "currency",)"
                R"( "tag_id", "spent_on", "recurrence", "updated_at_ms", "deleted", "pending"))"
                R"( VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))");
            const QDate start(2021, 1, 1);
            const int days = start.daysTo(QDate(2025, 12, 31)) + 1;
            std::uint32_t seed = 12345;
            auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
            for (int i = 0; i < count; ++i) {
                e.reset();
                const QDate day = start.addDays(std::int64_t(i) * days / count);
                e.bindAll(randomLookingId(i), QStringLiteral("Expense %1").arg(i),
                    i % 7 == 0 ? QStringLiteral("note") : QString(), std::int64_t(next() % 500'000),
                    i % 5 == 0 ? QStringLiteral("USD") : QStringLiteral("RUB"),
                    std::optional<QString>(
                        QStringLiteral("7a000001-0000-4000-8000-00000000000%1").arg(i % 6 + 1)),
                    day.toString(Qt::ISODate),
                    i % 997 == 0 ? QStringLiteral("monthly") : QStringLiteral("none"),
                    std::int64_t(1'600'000'000'000) + i, i % 50 == 0, false);
                e.execute();
            }
            auto& w = c.cached(R"(INSERT INTO "wishlist_items" ("id", "title", "amount_minor",)"
                               R"( "currency", "priority", "updated_at_ms", "purchased"))"
                               R"( VALUES (?, ?, ?, 'RUB', ?, ?, ?))");
            for (int i = 0; i < kWishlistItems; ++i) {
                w.reset();
                w.bindAll(QStringLiteral("w-%1").arg(i), QStringLiteral("Wish %1").arg(i),
                    std::int64_t(i * 100), std::int64_t(i % 3 + 1), std::int64_t(i), i % 4 == 0);
                w.execute();
            }
            return count + kWishlistItems;
        },
        kAllTables));
}

// The store file as shipped, built once, and copies for comparison only:
//   variant 0  as shipped
//   variant 1  with an index on expenses.spent_on
//   variant 2  as shipped, but in WAL journal mode (kept in the file)
//   variant 3  index and WAL
struct Files {
    QTemporaryDir dir;
    QString variants[4];

    Files()
    {
        for (int i = 0; i < 4; ++i)
            variants[i] = dir.filePath(QStringLiteral("variant-%1.sqlite").arg(i));
        {
            AppDatabase db(variants[0], storeClock());
            fill(db);
        }
        for (int i = 1; i < 4; ++i) {
            QFile::copy(variants[0], variants[i]);
            SqlConnection c(variants[i]);
            if (i & 1)
                c.execute(R"(CREATE INDEX "expenses_spent_on" ON "expenses" ("spent_on"))");
            if (i & 2)
                c.execute("PRAGMA journal_mode = WAL");
        }
    }
};

Files& files()
{
    static Files f;
    return f;
}

const QString& fileFor(const benchmark::State& state)
{
    return files().variants[state.range(0)];
}

// A store as shipped with `rows` expenses, built on first use.
const QString& fileWith(int rows)
{
    static std::map<int, QString> made;
    auto& path = made[rows];
    if (path.isEmpty()) {
        path = files().dir.filePath(QStringLiteral("rows-%1.sqlite").arg(rows));
        AppDatabase db(path, storeClock());
        fill(db, rows);
    }
    return path;
}

// (1) The month query as the screens get it: subscribe, first list arrives on this thread.
void BM_MonthQuery_Store(benchmark::State& state)
{
    AppDatabase db(fileFor(state), storeClock());
    run(db.getValue(QStringLiteral("open"))); // opening is not part of the figure
    const auto query = db.watchExpensesBetween(kFrom, kTo);
    qsizetype rows = 0;
    for (auto _ : state) {
        QEventLoop loop;
        Subscription s = query.subscribe([&](const QList<Expense>& v) {
            rows = v.size();
            loop.quit();
        });
        loop.exec();
    }
    state.counters["rows"] = double(rows);
}

// (3a) The same SQL through the wrapper, on the calling thread: cached statement, bound
// parameters, records read by column name.
void BM_MonthQuery_Wrapper(benchmark::State& state)
{
    SqlConnection c(fileFor(state));
    qsizetype rows = 0;
    for (auto _ : state) {
        SqlStatement& s = c.cached(kMonthSql);
        s.bindAll(kFrom, kTo);
        QList<Expense> out;
        while (s.step())
            out.append(Expense::fromRow(s.row()));
        rows = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["rows"] = double(rows);
}

QString textAt(sqlite3_stmt* s, int i)
{
    return QString::fromUtf8(
        reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
}

std::optional<QString> optionalTextAt(sqlite3_stmt* s, int i)
{
    if (sqlite3_column_type(s, i) == SQLITE_NULL)
        return std::nullopt;
    return textAt(s, i);
}

// (3b) The same SQL in a bare sqlite3_step loop, columns by position.
void BM_MonthQuery_BareSqlite(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(fileFor(state).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, kMonthSql, -1, &s, nullptr);
    const QByteArray from = kFrom.toUtf8();
    const QByteArray to = kTo.toUtf8();
    qsizetype rows = 0;
    for (auto _ : state) {
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, from.constData(), int(from.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, to.constData(), int(to.size()), SQLITE_TRANSIENT);
        QList<Expense> out;
        while (sqlite3_step(s) == SQLITE_ROW) {
            Expense e;
            e.id = textAt(s, 0);
            e.title = textAt(s, 1);
            e.note = textAt(s, 2);
            e.amountMinor = sqlite3_column_int64(s, 3);
            e.currency = textAt(s, 4);
            e.tagId = optionalTextAt(s, 5);
            e.spentOn = textAt(s, 6);
            e.recurrence = textAt(s, 7);
            e.recurrenceUntil = optionalTextAt(s, 8);
            e.updatedAtMs = sqlite3_column_int64(s, 9);
            e.deleted = sqlite3_column_int64(s, 10) != 0;
            e.pending = sqlite3_column_int64(s, 11) != 0;
            out.append(std::move(e));
        }
        rows = out.size();
        benchmark::DoNotOptimize(out);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    state.counters["rows"] = double(rows);
}

// (2) From upsertExpense to the re-emitted month list arriving on this (the UI) thread.
void BM_WriteToEmission(benchmark::State& state)
{
    AppDatabase db(fileFor(state), storeClock());
    int emissions = 0;
    QEventLoop* waiting = nullptr;
    Subscription s = db.watchExpensesBetween(kFrom, kTo).subscribe([&](const QList<Expense>&) {
        ++emissions;
        if (waiting)
            waiting->quit();
    });
    while (emissions == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    std::int64_t amount = 0;
    for (auto _ : state) {
        const ExpensesCompanion c = bench::quickAddRow(QStringLiteral("bench-row"), ++amount);
        const int before = emissions;
        QEventLoop loop;
        waiting = &loop;
        auto write = db.upsertExpense(c);
        while (emissions == before)
            loop.exec();
        waiting = nullptr;
    }
    state.counters["emissions"] = double(emissions);
}

// (4) From upsertExpense of a regular payment of the month to both lists it is in (the month
// and the regular payments) re-emitted, with the store's patched queries (mode 1) against the same
// SQL re-run in full on every write (mode 0), at 100,000 and 1,000,000 expenses.
void BM_WriteToLists(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const bool patched = state.range(1) == 1;
    AppDatabase db(fileWith(rows), storeClock());
    WatchQuery<QList<Expense>> month = db.watchExpensesBetween(kFrom, kTo);
    WatchQuery<QList<Expense>> recurring = db.watchRecurring();
    if (!patched) {
        month = db.watch<QList<Expense>>(Table::expenses, [](SqlConnection& c) {
            SqlStatement& s = c.cached(kMonthSql);
            s.bindAll(kFrom, kTo);
            QList<Expense> out;
            while (s.step())
                out.append(Expense::fromRow(s.row()));
            return out;
        });
        recurring = db.watch<QList<Expense>>(Table::expenses, [](SqlConnection& c) {
            SqlStatement& s = c.cached(R"(SELECT * FROM "expenses" WHERE "deleted" = 0)"
                                       R"( AND "recurrence" <> 'none' ORDER BY "spent_on", "id")");
            QList<Expense> out;
            while (s.step())
                out.append(Expense::fromRow(s.row()));
            return out;
        });
    }
    int monthEmissions = 0;
    int recurringEmissions = 0;
    QEventLoop* waiting = nullptr;
    Subscription a = month.subscribe([&](const QList<Expense>&) {
        ++monthEmissions;
        if (waiting)
            waiting->quit();
    });
    Subscription b = recurring.subscribe([&](const QList<Expense>&) {
        ++recurringEmissions;
        if (waiting)
            waiting->quit();
    });
    while (monthEmissions == 0 || recurringEmissions == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    std::int64_t amount = 0;
    for (auto _ : state) {
        ExpensesCompanion c = bench::quickAddRow(QStringLiteral("bench-row"), ++amount);
        // A regular payment of the month: in both lists, so that both change and re-emit (a
        // one-off leaves the patched rules as they were, and they are then not re-emitted).
        c.recurrence = QStringLiteral("monthly");
        const int m = monthEmissions;
        const int r = recurringEmissions;
        QEventLoop loop;
        waiting = &loop;
        auto write = db.upsertExpense(c);
        while (monthEmissions == m || recurringEmissions == r)
            loop.exec();
        waiting = nullptr;
    }
}

// A store as shipped with `rows` expenses, every one of them pending: a store before its
// first sync.
const QString& fileAllPending(int rows)
{
    static std::map<int, QString> made;
    auto& path = made[rows];
    if (path.isEmpty()) {
        path = files().dir.filePath(QStringLiteral("pending-%1.sqlite").arg(rows));
        QFile::copy(fileWith(rows), path);
        SqlConnection(path).execute(R"(UPDATE "expenses" SET "pending" = 1)");
    }
    return path;
}

// (5) Reads that go through every expense however few rows they return: the 300 newest (each
// time the quick-add sheet opens) and the first page of pending rows (every sync), as the
// store reads them (mode 1) against the plain SQL they replaced (mode 0): an ORDER BY ...
// LIMIT on the stamp, and a walk of the key's index.
void BM_RecentExpenses(benchmark::State& state)
{
    AppDatabase db(fileWith(int(state.range(0))), storeClock());
    const bool store = state.range(1) == 1;
    qsizetype got = 0;
    for (auto _ : state) {
        if (store) {
            got = run(db.recentExpensesOnce()).size();
        } else {
            auto job = [](SqlConnection& c) {
                SqlStatement& s = c.cached(R"(SELECT * FROM "expenses")"
                                           R"( WHERE "deleted" = 0 AND "recurrence" = 'none')"
                                           R"( ORDER BY "updated_at_ms" DESC LIMIT 300)");
                return detail::readAll<Expense>(s).size();
            };
            got = run(db.transaction(std::move(job), TableSet()));
        }
    }
    state.counters["rows"] = double(got);
}

constexpr int kPage = 1000; // the engine's rows per push request

// Arguments: rows, mode, and 1 when every row is pending (the first sync) or 0 when none is.
void BM_PendingPage(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const bool store = state.range(1) == 1;
    AppDatabase db(state.range(2) ? fileAllPending(rows) : fileWith(rows), storeClock());
    qsizetype got = 0;
    for (auto _ : state) {
        if (store) {
            got = run(db.pendingExpensesAfter(QString(), kPage)).size();
        } else {
            auto job = [](SqlConnection& c) {
                SqlStatement& s = c.cached(R"(SELECT * FROM "expenses" WHERE "pending" = 1)"
                                           R"( AND "id" > ? ORDER BY "id" LIMIT ?)");
                s.bindAll(QString(), kPage);
                return detail::readAll<Expense>(s).size();
            };
            got = run(db.transaction(std::move(job), TableSet()));
        }
    }
    state.counters["rows"] = double(got);
}

// Every live expense by day, as the CSV export reads them: all at once into records
// (allExpensesOnce, mode 0) or handed on one by one from slices and batches (mode 1).
void BM_EveryExpenseByDay(benchmark::State& state)
{
    AppDatabase db(fileWith(int(state.range(0))), storeClock());
    const bool store = state.range(1) == 1;
    qsizetype got = 0;
    for (auto _ : state) {
        if (store) {
            auto count = std::make_shared<qsizetype>(0);
            auto read = [&db, count]() -> QCoro::Task<int> {
                std::function<void(const Expense&)> each = [count](const Expense&) { ++*count; };
                auto task = db.forEachExpenseByDay(std::move(each));
                co_await task;
                co_return 0;
            };
            run(read());
            got = *count;
        } else {
            got = run(db.allExpensesOnce()).size();
        }
    }
    state.counters["rows"] = double(got);
}

// One of the reads above, as the store makes it or as the plain SQL did.
QCoro::Task<qsizetype> wholeTableRead(AppDatabase* db, bool store, int which)
{
    if (which == 2) {
        if (!store) {
            auto task = db->allExpensesOnce();
            co_return (co_await task).size();
        }
        auto count = std::make_shared<qsizetype>(0);
        std::function<void(const Expense&)> each = [count](const Expense&) { ++*count; };
        auto task = db->forEachExpenseByDay(std::move(each));
        co_await task;
        co_return *count;
    }
    const bool newest = which == 0;
    if (store && newest) {
        auto task = db->recentExpensesOnce();
        co_return (co_await task).size();
    }
    if (store) {
        auto task = db->pendingExpensesAfter(QString(), kPage);
        co_return (co_await task).size();
    }
    std::function<qsizetype(SqlConnection&)> job = [newest](SqlConnection& c) {
        SqlStatement& s = c.cached(newest
                ? R"(SELECT * FROM "expenses" WHERE "deleted" = 0)"
                  R"( AND "recurrence" = 'none' ORDER BY "updated_at_ms" DESC LIMIT 300)"
                : R"(SELECT * FROM "expenses" WHERE "pending" = 1)"
                  R"( AND "id" > '' ORDER BY "id" LIMIT 1000)");
        return detail::readAll<Expense>(s).size();
    };
    auto task = db->transaction(std::move(job), TableSet());
    co_return co_await task;
}

// What those reads cost a write: an upsert made right after one of them began (the sheet's
// Enter just after it opened, a write just as a sync gathers its rows), from the call until
// it is done, with the plain SQL in one job (mode 0) and with the store's reads (mode 1).
// Argument "read": 0 the newest 300, 1 a page of pending rows (none pending), 2 every
// expense by day (the CSV export).
void BM_WriteDuringRead(benchmark::State& state)
{
    AppDatabase db(fileWith(int(state.range(0))), storeClock());
    const bool store = state.range(1) == 1;
    const int which = int(state.range(2));
    run(db.getValue(QStringLiteral("open")));
    std::int64_t amount = 0;
    for (auto _ : state) {
        QCoro::Task<qsizetype> read = wholeTableRead(&db, store, which);
        const ExpensesCompanion c = bench::quickAddRow(QStringLiteral("bench-row"), ++amount);
        QElapsedTimer t;
        t.start();
        auto write = [&db, c]() -> QCoro::Task<int> {
            co_await db.upsertExpense(c);
            co_return 0;
        };
        run(write());
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        run(std::move(read));
    }
}

// The write alone: upsertExpense awaited on this thread, without any subscription.
void BM_UpsertOnly(benchmark::State& state)
{
    AppDatabase db(fileFor(state), storeClock());
    run(db.getValue(QStringLiteral("open")));
    std::int64_t amount = 0;
    for (auto _ : state) {
        const ExpensesCompanion c = bench::quickAddRow(QStringLiteral("bench-row"), ++amount);
        auto write = [&db, c]() -> QCoro::Task<int> {
            co_await db.upsertExpense(c);
            co_return 0;
        };
        run(write());
    }
}

// A snapshot of a store of `rows` expenses through AppDatabase::backupTo, `pages` pages per
// step (-1: the whole file in one step, as VACUUM INTO or a one-step backup would; 0: no
// snapshot at all, the writer alone for two seconds, for comparison), timed from
// the call until the copy is checked and named. Meanwhile a writer upserts an expense every
// 4 ms and times each write from the call until it is committed: write_max_ms is the longest
// a write waited, write_p50_ms the median; write_alone_ms is the same write with no snapshot.
void BM_Backup(benchmark::State& state)
{
    AppDatabase db(fileWith(int(state.range(0))), storeClock());
    const int pages = int(state.range(1));
    run(db.getValue(QStringLiteral("open")));
    // DRAVIK_BENCH_SNAPSHOT_DIR puts the snapshots elsewhere (another disk, a RAM disk), to
    // tell the copy's cost from the disk's.
    const QString outDir = qEnvironmentVariable("DRAVIK_BENCH_SNAPSHOT_DIR");
    QTemporaryDir out(outDir.isEmpty() ? QDir::tempPath() + QStringLiteral("/bench-XXXXXX")
                                       : outDir + QStringLiteral("/bench-XXXXXX"));
    auto makeWrite = [](std::int64_t amount) {
        ExpensesCompanion c;
        c.id = QStringLiteral("bench-row");
        c.title = QStringLiteral("Coffee");
        c.amountMinor = amount;
        c.currency = QStringLiteral("RUB");
        c.spentOn = QStringLiteral("2024-03-15");
        c.updatedAtMs = std::int64_t(0);
        return c;
    };
    std::vector<double> alone;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        auto once = [&db, c = makeWrite(i)]() -> QCoro::Task<int> {
            auto w = db.upsertExpense(c);
            co_await w;
            co_return 0;
        };
        run(once());
        alone.push_back(t.nsecsElapsed() / 1e6);
    }
    std::vector<double> waits;
    double bytes = 0;
    int n = 0;
    for (auto _ : state) {
        const QString path = out.filePath(QStringLiteral("snap-%1.sqlite").arg(++n));
        bool done = false;
        auto writer = [&db, &done, &waits, makeWrite]() -> QCoro::Task<int> {
            std::int64_t amount = 0;
            while (!done) {
                QElapsedTimer t;
                t.start();
                auto w = db.upsertExpense(makeWrite(++amount));
                co_await w;
                waits.push_back(t.nsecsElapsed() / 1e6);
                auto pause = sleepFor(storeClock(), std::chrono::milliseconds(4));
                co_await pause;
            }
            co_return 0;
        };
        QCoro::Task<int> writing = writer();
        QElapsedTimer t;
        t.start();
        auto backup = [&db, path, pages]() -> QCoro::Task<int> {
            if (pages == 0) {
                // No snapshot: the same writes for as long as one takes, for comparison.
                auto idle = sleepFor(storeClock(), std::chrono::milliseconds(2000));
                co_await idle;
                co_return 0;
            }
            auto b = db.backupTo(path, {}, pages);
            co_await b;
            co_return 0;
        };
        run(backup());
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        done = true;
        run(std::move(writing));
        bytes = double(QFileInfo(path).size());
        QFile::remove(path);
    }
    auto percentile = [](std::vector<double> v, double q) {
        if (v.empty())
            return 0.0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
    };
    state.counters["write_max_ms"]
        = waits.empty() ? 0 : *std::max_element(waits.begin(), waits.end());
    state.counters["write_p50_ms"] = percentile(waits, 0.5);
    state.counters["write_p99_ms"] = percentile(waits, 0.99);
    state.counters["write_alone_ms"] = percentile(alone, 0.5);
    state.counters["writes"] = double(waits.size()) / double(std::max(1, n));
    state.counters["size_MB"] = bytes / 1e6;
}

// The recently deleted page's read: the newest 500 deleted expenses (a fiftieth of the rows
// is deleted), read in slices; write_max_ms is the longest an upsert made right after the
// read began waited.
void BM_RecentlyDeleted(benchmark::State& state)
{
    AppDatabase db(fileWith(int(state.range(0))), storeClock());
    run(db.getValue(QStringLiteral("open")));
    double longest = 0;
    std::int64_t amount = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto read = [&db]() -> QCoro::Task<qsizetype> {
            auto r = db.deletedExpensesSince(0, 500);
            co_return (co_await r).size();
        };
        QCoro::Task<qsizetype> reading = read();
        const ExpensesCompanion c = bench::quickAddRow(QStringLiteral("bench-row"), ++amount);
        QElapsedTimer w;
        w.start();
        auto write = [&db, c]() -> QCoro::Task<int> {
            auto u = db.upsertExpense(c);
            co_await u;
            co_return 0;
        };
        run(write());
        longest = std::max(longest, w.nsecsElapsed() / 1e6);
        const qsizetype rows = run(std::move(reading));
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        state.counters["rows"] = double(rows);
    }
    state.counters["write_max_ms"] = longest;
}

BENCHMARK(BM_MonthQuery_Store)
    ->ArgName("variant")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_MonthQuery_Wrapper)->ArgName("variant")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthQuery_BareSqlite)
    ->ArgName("variant")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpsertOnly)
    ->ArgName("variant")
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_WriteToLists)
    ->ArgNames({"rows", "patched"})
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_RecentExpenses)
    ->ArgNames({"rows", "store"})
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_PendingPage)
    ->ArgNames({"rows", "store", "all_pending"})
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_EveryExpenseByDay)
    ->ArgNames({"rows", "store"})
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_WriteDuringRead)
    ->ArgNames({"rows", "store", "read"})
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_RecentlyDeleted)
    ->ArgName("rows")
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_Backup)
    ->ArgNames({"rows", "pages"})
    ->ArgsProduct({{100'000, 1'000'000}, {0, 256, 1024, -1}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_WriteToEmission)
    ->ArgName("variant")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
} // namespace dravik

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    dravik::files(); // build the store before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
