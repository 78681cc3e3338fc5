// The search over every expense at 100 000 and 1 000 000 rows, on the store's worker: from
// the keystroke (the search started) to its first slice's finds on the UI thread, to the
// complete result and total, and how long a quick-add write made as the first finds arrive
// (the rest still being read) waits. Then the copy in memory is dropped, as some time after the
// search page closes: the memory it leaves behind, and the first search after it.
//
//   build/bench/bench/search/bench_search [--benchmark_filter=BM_Search/.*/1000000]

#include "core/db/database.h"
#include "core/db/expense_search.h"
#include "core/db/sql.h"
#include "core/utils/clock.h"
#include "search_fill.h"

#include "quick_add_row.h"
#include "run_task.h"

#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <memory>
#include <optional>

namespace dravik {
namespace {

Clock& storeClock()
{
    static SystemClock clock;
    return clock;
}

template <typename T> T run(QCoro::Task<T> task)
{
    return bench::runTask(std::move(task));
}

// Resident memory of the process, from /proc (0 where there is none).
double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024)
                             : 0;
}

const QString& storeWith(int rows)
{
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    QString& path = made[rows];
    if (!path.isEmpty())
        return path;
    path = dir.filePath(QStringLiteral("rows-%1.sqlite").arg(rows));
    AppDatabase db(path, storeClock());
    auto seed = [&db]() -> QCoro::Task<int> {
        auto s = db.seedIfEmpty();
        co_await s;
        co_return 0;
    };
    run(seed());
    auto fill = [rows](SqlConnection& c) {
        bench::fillSearchRows(c, rows);
        return rows;
    };
    run(db.transaction(std::move(fill), TableSet(Table::expenses)));
    return path;
}

// Arg 0: rows; arg 1: 0 for a rare word ("стомат", a fortieth), 1 for a common one typed
// with ё for е ("елоч"), 2 for a filter alone (dollars this year).
void BM_Search(benchmark::State& state)
{
    AppDatabase db(storeWith(int(state.range(0))), storeClock());
    run(db.getValue(QStringLiteral("open")));
    // What the search compares, read into memory once (the search page does it as it opens).
    const double residentBefore = residentMiB();
    QElapsedTimer preparing;
    preparing.start();
    auto prepare = [&db]() -> QCoro::Task<int> {
        auto p = db.prepareSearch();
        co_await p;
        co_return 0;
    };
    run(prepare());
    state.counters["prepare_ms"] = preparing.nsecsElapsed() / 1e6;
    state.counters["prepare_rss_mib"] = residentMiB() - residentBefore;
    SearchQuery q;
    if (state.range(1) == 0)
        q.text = QStringLiteral("стомат");
    else if (state.range(1) == 1)
        q.text = QStringLiteral("ёлоч");
    else {
        q.currency = QStringLiteral("USD");
        q.fromDay = QStringLiteral("2025-01-01");
        q.toDay = QStringLiteral("2025-12-31");
    }
    auto generation = std::make_shared<std::atomic<std::uint64_t>>(0);
    double firstMs = 0;
    double writeMs = 0;
    qsizetype found = 0;
    std::int64_t amount = 0;
    for (auto _ : state) {
        const std::uint64_t mine = generation->fetch_add(1) + 1;
        QElapsedTimer t;
        t.start();
        bool first = true;
        found = 0;
        const ExpensesCompanion c = bench::quickAddRow(QStringLiteral("bench-row"), ++amount);
        QElapsedTimer w;
        std::optional<QCoro::Task<int>> writing;
        double waited = 0;
        auto write = [&db, c, &w, &waited]() -> QCoro::Task<int> {
            auto u = db.upsertExpense(c);
            co_await u;
            waited = w.nsecsElapsed() / 1e6;
            co_return 0;
        };
        std::function<void(const SearchFinds&)> each = [&](const SearchFinds& f) {
            if (first) {
                firstMs = t.nsecsElapsed() / 1e6;
                first = false;
                // Enter in the quick-add sheet while the rest is still being read.
                w.start();
                writing.emplace(write());
            }
            found += f.count;
        };
        QCoro::Task<bool> searching = db.search(q, generation, mine, each);
        run(std::move(searching));
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (writing) {
            run(std::move(*writing));
            writeMs = std::max(writeMs, waited);
        }
    }
    state.counters["first_ms"] = firstMs;
    state.counters["write_max_ms"] = writeMs;
    state.counters["found"] = double(found);

    // The copy dropped (the search page closed a while ago): what stays of it, and the next
    // search, which reads it again.
    auto release = [&db]() -> QCoro::Task<int> {
        auto r = db.releaseSearch();
        co_await r;
        co_return 0;
    };
    run(release());
    state.counters["released_rss_mib"] = residentMiB() - residentBefore;
    const std::uint64_t mine = generation->fetch_add(1) + 1;
    QElapsedTimer again;
    again.start();
    double againFirstMs = 0;
    std::function<void(const SearchFinds&)> each = [&](const SearchFinds&) {
        if (againFirstMs == 0)
            againFirstMs = again.nsecsElapsed() / 1e6;
    };
    run(db.search(q, generation, mine, each));
    state.counters["after_release_first_ms"] = againFirstMs;
    state.counters["after_release_complete_ms"] = again.nsecsElapsed() / 1e6;
}

BENCHMARK(BM_Search)
    ->ArgNames({"rows", "query"})
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace
} // namespace dravik
