// From a stamped upsert to monthTotalsProvider and upcomingProvider holding the new values,
// with 100,000 and 1,000,000 expenses in the store; and from a sync answer of 10,000
// expenses to every watched node current, against the same apply with nothing watching.

#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/providers/upcoming.h"
#include "core/sync/json_writer.h"
#include "core/sync/sync_answer.h"
#include "core/sync/sync_engine.h"
#include "core/sync/sync_rows.h"
#include "core/utils/dates.h"
#include "core/utils/fake_clock.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"

#include "run_task.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace dravik;

namespace {

template <typename Pred> void spinUntil(Pred pred)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > 30'000)
            throw std::runtime_error("timed out");
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

template <typename T> T run(QCoro::Task<T> task)
{
    return bench::runTask(std::move(task));
}

void run(QCoro::Task<> task)
{
    bool done = false;
    auto wrap = [&]() -> QCoro::Task<> {
        co_await std::move(task);
        done = true;
    };
    auto w = wrap();
    spinUntil([&] { return done; });
}

// About 90 expenses a day ending some way after the selected month (three years of history
// at 100,000 rows, thirty at 1,000,000), a handful of rules and wishlist items.
void fill(AppDatabase& db, int rows)
{
    run(db.transaction(
        [rows](SqlConnection& c) {
            auto& ins = c.cached(
                "INSERT INTO \"expenses\" (\"id\", \"title\", \"note\", \"amount_minor\", "
                "\"currency\", \"tag_id\", \"spent_on\", \"recurrence\", \"updated_at_ms\", "
                "\"deleted\", \"pending\") VALUES (?, ?, '', ?, ?, NULL, ?, ?, ?, 0, 0)");
            const int days = rows / 90;
            const QDate first = QDate(2025, 1, 5).addDays(-days);
            for (int i = 0; i < rows; ++i) {
                const QString day = Dates::key(first.addDays(i % days));
                const bool rule = i % (rows / 20) == 0;
                ins.reset();
                ins.bindAll(QString("e%1").arg(i), QString("Expense %1").arg(i % 97),
                       std::int64_t(100 + i % 5000), QString(i % 7 ? "RUB" : "USD"), day,
                       QString(rule ? "monthly" : "none"), std::int64_t(1'600'000'000'000 + i))
                    .execute();
            }
            auto& wish = c.cached("INSERT INTO \"wishlist_items\" (\"id\", \"title\", \"note\", "
                                  "\"amount_minor\", \"currency\", \"planned_on\", "
                                  "\"updated_at_ms\") VALUES (?, ?, '', ?, 'RUB', ?, 0)");
            for (int i = 0; i < 50; ++i) {
                wish.reset();
                wish.bindAll(QString("w%1").arg(i), QString("Wish %1").arg(i),
                        std::int64_t(1000 * i),
                        std::optional<QString>(i % 2
                                ? std::optional<QString>(Dates::key(QDate(2024, 3, 1 + i % 28)))
                                : std::nullopt))
                    .execute();
            }
        },
        TableSet(Table::expenses) | Table::wishlistItems));
}

// A run of the application on a fresh folder at noon of 15 March 2024, its store filled by
// fill() with `rows` expenses.
struct FilledSession {
    QTemporaryDir dir;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::unique_ptr<Session> session;
    std::shared_ptr<AppDatabase> db;

    explicit FilledSession(int rows)
    {
        clock->setNow(QDateTime(QDate(2024, 3, 15), QTime(12, 0), Qt::LocalTime));
        session
            = std::make_unique<Session>(SessionServices{clock, std::make_shared<FakePreferences>(),
                std::make_shared<MemoryCredentialStore>(), dir.path(), QString()});
        db = container().read(dbProvider);
        fill(*db, rows);
    }
    ~FilledSession()
    {
        db.reset();
        session.reset(); // before its folder goes
    }
    ProviderContainer& container() { return session->container(); }

    // Until the month, the regular payments and the plans have their first lists.
    void waitForLists()
    {
        ProviderContainer& c = container();
        spinUntil([&] {
            return !c.read(monthExpensesProvider).isLoading()
                && !c.read(recurringProvider).isLoading() && !c.read(wishlistProvider).isLoading();
        });
    }
};

void BM_UpsertToTotalsAndUpcoming(benchmark::State& state)
{
    FilledSession app(int(state.range(0)));
    {
        ProviderContainer& c = app.container();
        auto db = app.db;
        if (state.range(1) == 1) {
            // Variant for comparison only: the indexes the store does not have yet.
            run(db->transaction(
                [](SqlConnection& sql) {
                    sql.execute(
                        "CREATE INDEX IF NOT EXISTS bench_spent_on ON \"expenses\" (\"spent_on\")");
                    sql.execute("CREATE INDEX IF NOT EXISTS bench_rules ON \"expenses\" (\"id\") "
                                "WHERE \"deleted\" = 0 AND \"recurrence\" <> 'none'");
                },
                TableSet{}));
        }

        CurrencyTotals totals;
        Upcoming upcoming;
        auto s1 = c.listen(
            monthTotalsProvider, [&](const auto&, const CurrencyTotals& v) { totals = v; }, true);
        auto s2 = c.listen(
            upcomingProvider, [&](const auto&, const Upcoming& v) { upcoming = v; }, true);
        app.waitForLists();

        // One row moves between today (counted in the totals) and tomorrow (upcoming), with
        // a new amount each time: both nodes change on every write.
        // Where the time goes: when the write committed, and when each store query re-emitted.
        using Clock = std::chrono::steady_clock;
        Clock::time_point monthAt;
        auto s3 = c.listen(
            monthExpensesProvider, [&](const auto&, const auto&) { monthAt = Clock::now(); });
        double writeMs = 0, monthMs = 0, graphMs = 0;

        const std::int64_t baseRub = totals.get(Currency::rub);
        std::int64_t amount = 1'000'000;
        bool tomorrow = false;
        for (auto _ : state) {
            ++amount;
            tomorrow = !tomorrow;
            ExpensesCompanion row;
            row.id = QString("moving");
            row.title = QString("Moving");
            row.amountMinor = amount;
            row.currency = QString("RUB");
            row.spentOn = QString(tomorrow ? "2024-03-16" : "2024-03-15");
            const auto wanted = amount;

            const auto start = std::chrono::steady_clock::now();
            run(db->upsertExpense(row));
            const auto written = std::chrono::steady_clock::now();
            spinUntil([&] {
                const bool inUpcoming = std::any_of(
                    upcoming.items.begin(), upcoming.items.end(), [&](const UpcomingItem& i) {
                        return i.expense && i.expense->id == "moving"
                            && i.expense->amountMinor == wanted;
                    });
                const std::int64_t rub = totals.get(Currency::rub);
                return tomorrow ? inUpcoming && rub == baseRub
                                : !inUpcoming && rub == baseRub + wanted;
            });
            const auto end = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(end - start).count());
            auto ms = [&](Clock::time_point t) {
                return std::chrono::duration<double, std::milli>(t - start).count();
            };
            writeMs += ms(written);
            monthMs += ms(monthAt);
            graphMs += std::chrono::duration<double, std::milli>(end - monthAt).count();
        }
        const double n = double(state.iterations());
        state.counters["write_done_ms"] = writeMs / n;
        state.counters["month_query_ms"] = monthMs / n;
        // From the month query's new rows to both nodes holding their new values.
        state.counters["graph_ms"] = graphMs / n;
        state.counters["month_rows"] = double(c.read(monthExpensesProvider).valueOr({}).size());
    }
}

// Arguments: the number of expenses; 0 for the store as it is, 1 with an index on spent_on
// and a partial index of the live rules added (for comparison only).
BENCHMARK(BM_UpsertToTotalsAndUpcoming)
    ->ArgNames({"rows", "index"})
    ->Args({100'000, 0})
    ->Args({100'000, 1})
    ->Args({1'000'000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// A sync answer of 10,000 expenses as the server sends it: a thirtieth in the selected month
// (March 2024, before and after its 15th), ten of them monthly rules, the rest spread over
// the last years.
QByteArray syncAnswerText(int round, QStringList& ids)
{
    constexpr int kAnswerRows = 10'000;
    JsonWriter w;
    w.beginObject().key("cursor").value(std::int64_t(1000 + round)).key("changes").beginObject();
    w.key("tags").beginArray().endArray().key("expenses").beginArray();
    ids.clear();
    for (int i = 0; i < kAnswerRows; ++i) {
        Expense e;
        e.id = QStringLiteral("sync-%1-%2").arg(round).arg(i);
        e.title = QStringLiteral("Synced %1").arg(i % 89);
        e.amountMinor = 100 + i % 7000;
        e.currency = i % 6 ? QStringLiteral("RUB") : QStringLiteral("USD");
        e.spentOn = i % 30 == 0 ? Dates::key(QDate(2024, 3, 1 + i % 31))
                                : Dates::key(QDate(2024, 3, 1).addDays(-(i % 1400)));
        e.recurrence = i % 1000 == 0 ? QStringLiteral("monthly") : QStringLiteral("none");
        e.updatedAtMs = 1'700'000'000'000 + round * kAnswerRows + i;
        e.pending = false;
        writeRow(w, e);
        ids << e.id;
    }
    w.endArray().key("wishlist").beginArray().endArray().endObject().endObject();
    QByteArray text = w.take();
    text.reserve(text.size() + kAnswerTextRoom);
    return text;
}

// A sync answer of 10,000 expenses applied in one transaction, as the engine does it (the
// answer names its rows, so the watched queries patch them in), until the month list, the
// regular payments, monthTotalsProvider and upcomingProvider all hold it. Variant 0 applies
// the same with nothing watching: the apply alone.
void BM_SyncApplyToWatchedNodes(benchmark::State& state)
{
    FilledSession app(int(state.range(0)));
    ProviderContainer& c = app.container();
    auto db = app.db;
    const bool watched = state.range(1) == 1;

    using Clock = std::chrono::steady_clock;
    Clock::time_point at[4];
    std::vector<ProviderSubscription> subscriptions;
    if (watched) {
        subscriptions.push_back(c.listen(
            monthExpensesProvider, [&](const auto&, const auto&) { at[0] = Clock::now(); }));
        subscriptions.push_back(
            c.listen(recurringProvider, [&](const auto&, const auto&) { at[1] = Clock::now(); }));
        subscriptions.push_back(
            c.listen(monthTotalsProvider, [&](const auto&, const auto&) { at[2] = Clock::now(); }));
        subscriptions.push_back(
            c.listen(upcomingProvider, [&](const auto&, const auto&) { at[3] = Clock::now(); }));
        app.waitForLists();
    }

    double applyMs = 0, totalMs = 0;
    int round = 0;
    for (auto _ : state) {
        QStringList ids;
        const QByteArray text = syncAnswerText(++round, ids);
        auto answer = std::make_shared<const SyncAnswer>(readSyncAnswer(text));
        Written written(TableSet(Table::tags) | Table::keyValues);
        written.rows(Table::expenses, ids);

        const Clock::time_point start = Clock::now();
        auto job
            = [answer](RemoteRows& store) { return SyncEngine::applyAnswer(store, *answer, 0); };
        run(db->applyRemote(std::move(job), std::move(written)));
        const Clock::time_point applied = Clock::now();
        if (watched)
            spinUntil([&] {
                return std::all_of(
                    std::begin(at), std::end(at), [&](auto t) { return t >= start; });
            });
        const Clock::time_point end
            = watched ? *std::max_element(std::begin(at), std::end(at)) : applied;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        applyMs += std::chrono::duration<double, std::milli>(applied - start).count();
        totalMs += std::chrono::duration<double, std::milli>(end - start).count();
    }
    const double n = double(state.iterations());
    state.counters["apply_ms"] = applyMs / n;
    state.counters["nodes_current_ms"] = totalMs / n;
}

// Arguments: the number of expenses; 1 with the nodes watched, 0 for the apply alone.
BENCHMARK(BM_SyncApplyToWatchedNodes)
    ->ArgNames({"rows", "watched"})
    ->Args({100'000, 0})
    ->Args({100'000, 1})
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The container alone, without the store: one mutable node feeding a fan of 20 computed
// nodes and a chain of 10, with a listener at each end.
const auto benchSourceProvider = StateProvider<int>("benchSourceProvider", [](Ref&) { return 0; });

std::vector<std::unique_ptr<Provider<int>>> makeGraph()
{
    std::vector<std::unique_ptr<Provider<int>>> nodes;
    for (int i = 0; i < 20; ++i)
        nodes.push_back(std::make_unique<Provider<int>>(
            QString("fan%1").arg(i), [i](Ref& ref) { return ref.watch(benchSourceProvider) + i; }));
    const Provider<int>* prev = nodes.front().get();
    for (int i = 0; i < 10; ++i) {
        nodes.push_back(std::make_unique<Provider<int>>(
            QString("chain%1").arg(i), [prev](Ref& ref) { return ref.watch(*prev) * 2; }));
        prev = nodes.back().get();
    }
    return nodes;
}

void BM_SetAndPropagate(benchmark::State& state)
{
    const auto nodes = makeGraph();
    ProviderContainer c;
    int seen = 0;
    auto first = c.listen(*nodes[19], [&](const auto&, const int&) { ++seen; });
    auto last = c.listen(*nodes.back(), [&](const auto&, const int&) { ++seen; });
    const auto setter = c.controller(benchSourceProvider);
    int v = 0;
    for (auto _ : state)
        setter.set(++v);
    if (seen != 2 * v)
        state.SkipWithError("a change was not delivered");
}
BENCHMARK(BM_SetAndPropagate);

void BM_ListenAndClose(benchmark::State& state)
{
    const auto nodes = makeGraph();
    ProviderContainer c;
    auto keep = c.listen(*nodes.back(), {});
    for (auto _ : state) {
        auto sub = c.listen(*nodes.back(), [](const auto&, const int&) {});
        benchmark::DoNotOptimize(sub);
    }
}
BENCHMARK(BM_ListenAndClose);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
