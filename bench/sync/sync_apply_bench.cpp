// Applying a sync answer of 100,000 expense rows in one transaction, against a bare
// prepared-statement bulk insert of the same rows into an empty table, in the same run.
//
//   bench_sync                               both figures (rows/s in the "rows" counter)
//   --benchmark_filter=Apply                 the apply step only
//
// ApplyAnswer runs the engine's apply step (lookup, conflict rule, upsert per row, cursor)
// on an already parsed answer; ParseAndApply adds reading the answer's JSON text; BareInsert
// is one prepared INSERT per row from ready C++ values. Every run starts from an empty
// table on a fresh file with the shipped schema.

#include "core/db/records.h"
#include "core/db/schema.h"
#include "core/db/sql.h"
#include "core/sync/json_writer.h"
#include "core/sync/sync_engine.h"
#include "core/sync/sync_rows.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace dravik {
namespace {

constexpr int kRows = 100'000;

const std::vector<Expense>& rows()
{
    static const std::vector<Expense> all = [] {
        std::vector<Expense> out;
        out.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            Expense e;
            e.id = QStringLiteral("0b9c5a2e-4f1d-4c8e-9a7b-%1").arg(i, 12, 10, QLatin1Char('0'));
            e.title = QStringLiteral("Expense number %1").arg(i);
            e.note = i % 3 == 0 ? QStringLiteral("a note") : QString();
            e.amountMinor = 100 + i * 7;
            e.currency = i % 5 == 0 ? QStringLiteral("USD") : QStringLiteral("RUB");
            if (i % 2 == 0)
                e.tagId = QStringLiteral("tag-%1").arg(i % 6);
            e.spentOn = QStringLiteral("2024-%1-%2")
                            .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                            .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            e.recurrence = QStringLiteral("none");
            e.updatedAtMs = 1'700'000'000'000 + i;
            e.deleted = i % 50 == 0;
            e.pending = false;
            out.push_back(e);
        }
        return out;
    }();
    return all;
}

const QByteArray& answerText()
{
    static const QByteArray text = [] {
        JsonWriter w;
        w.beginObject().key("cursor").value(std::int64_t(123456)).key("changes").beginObject();
        w.key("tags").beginArray().endArray().key("expenses").beginArray();
        for (const Expense& e : rows())
            writeRow(w, e);
        w.endArray().key("wishlist").beginArray().endArray().endObject().endObject();
        return w.take();
    }();
    return text;
}

const QJsonObject& answer()
{
    static const QJsonObject obj = QJsonDocument::fromJson(answerText()).object();
    return obj;
}

// A fresh file with the shipped schema, for each run.
class FreshStore {
public:
    FreshStore()
        : connection_(std::make_unique<SqlConnection>(dir_.filePath("tallo.sqlite")))
    {
        migrateSchema(*connection_);
    }
    SqlConnection& db() { return *connection_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<SqlConnection> connection_;
};

void checkCount(benchmark::State& state, SqlConnection& db)
{
    SqlStatement count = db.prepare(R"(SELECT COUNT(*) AS n FROM "expenses")");
    count.step();
    if (count.row().int64("n") != kRows)
        state.SkipWithError("wrong row count");
}

void report(benchmark::State& state)
{
    state.counters["rows"]
        = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
}

void ApplyAnswer(benchmark::State& state)
{
    const QJsonObject& a = answer();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<FreshStore>();
        state.ResumeTiming();
        store->db().execute("BEGIN IMMEDIATE");
        SyncEngine::applyAnswer(store->db(), a, 0);
        store->db().execute("COMMIT");
        state.PauseTiming();
        checkCount(state, store->db());
        store.reset();
        state.ResumeTiming();
    }
    report(state);
}

void ParseAndApply(benchmark::State& state)
{
    const QByteArray& text = answerText();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<FreshStore>();
        state.ResumeTiming();
        const QJsonObject a = QJsonDocument::fromJson(text).object();
        store->db().execute("BEGIN IMMEDIATE");
        SyncEngine::applyAnswer(store->db(), a, 0);
        store->db().execute("COMMIT");
        state.PauseTiming();
        checkCount(state, store->db());
        store.reset();
        state.ResumeTiming();
    }
    report(state);
}

void BareInsert(benchmark::State& state)
{
    const std::vector<Expense>& all = rows();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<FreshStore>();
        state.ResumeTiming();
        SqlConnection& db = store->db();
        db.execute("BEGIN IMMEDIATE");
        SqlStatement insert = db.prepare(R"(INSERT INTO "expenses" ("id", "title", "note",
            "amount_minor", "currency", "tag_id", "spent_on", "recurrence", "recurrence_until",
            "updated_at_ms", "deleted", "pending") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))");
        for (const Expense& e : all) {
            insert.reset();
            insert
                .bindAll(e.id, e.title, e.note, e.amountMinor, e.currency, e.tagId, e.spentOn,
                    e.recurrence, e.recurrenceUntil, e.updatedAtMs, e.deleted, e.pending)
                .execute();
        }
        db.execute("COMMIT");
        state.PauseTiming();
        checkCount(state, db);
        store.reset();
        state.ResumeTiming();
    }
    report(state);
}

BENCHMARK(BareInsert)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ApplyAnswer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ParseAndApply)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace dravik

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Build the inputs before any timing starts.
    dravik::answer();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
