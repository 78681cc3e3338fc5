// A sync answer of 100,000 expense rows: reading its JSON text and applying it in one
// transaction, with each of the two readers, against the apply step alone and a bare
// prepared-statement bulk insert of the same rows into an empty table, in the same run.
//
//   bench_sync                               every figure, then a summary
//   --benchmark_filter=Read/                 the readers alone
//
// Read/<reader> turns the text into checked rows (the simdjson reader checks the whole text,
// then reads the rows again one by one as they are applied; here they are read and
// dropped): "simdjson" is the reader the client uses,
// "qt" is QJsonDocument with the same row checks (the reader it replaced, and the one it
// still hands texts outside strict JSON to). Apply is the engine's apply step (lookup,
// conflict rule, upsert per row, cursor) on an answer already read; TextToApplied/<reader>
// adds the reading. BareInsert is one prepared INSERT per row from ready C++ values. Every
// run that writes starts from an empty table on a fresh file with the shipped schema.
// Rates ("rows") are per second of CPU time. The summary gives text-to-applied against the
// apply step alone, in CPU and in wall-clock time, for each reader.

#include "core/db/records.h"
#include "core/db/schema.h"
#include "core/db/sql.h"
#include "core/sync/json_writer.h"
#include "core/sync/sync_answer.h"
#include "core/sync/sync_engine.h"
#include "core/sync/sync_errors.h"
#include "core/sync/sync_rows.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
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
        // With the free room after it that the client's answers have.
        QByteArray t = w.take();
        t.reserve(t.size() + kAnswerTextRoom);
        return t;
    }();
    return text;
}

// The reader the client uses: simdjson, handing texts outside strict JSON to Qt's reader.
SyncAnswer readWithSimdjson(const QByteArray& text)
{
    return readSyncAnswer(text);
}

// The reader it replaced: QJsonDocument, then the same row checks on the parsed object.
SyncAnswer readWithQt(const QByteArray& text)
{
    return readSyncAnswer(QJsonDocument::fromJson(text).object());
}

const SyncAnswer& answer()
{
    static const SyncAnswer read = readWithSimdjson(answerText());
    return read;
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

// Runs `body` on a fresh store per iteration, timing only `body`.
template <typename Body> void onFreshStores(benchmark::State& state, Body body)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<FreshStore>();
        state.ResumeTiming();
        body(store->db());
        state.PauseTiming();
        checkCount(state, store->db());
        store.reset();
        state.ResumeTiming();
    }
    report(state);
}

void Read(benchmark::State& state, SyncAnswer (*reader)(const QByteArray&))
{
    const QByteArray& text = answerText();
    for (auto _ : state) {
        const SyncAnswer a = reader(text);
        // Every row through its reader, whenever the reader leaves that to the apply step.
        std::size_t read = 0;
        forEachRow(a, a.expenses, [&read](const ReceivedRow<ExpensesCompanion>& row) {
            read += std::holds_alternative<ExpensesCompanion>(row) ? 1 : 0;
        });
        if (read != std::size_t(kRows) || a.cursor != 123456)
            state.SkipWithError("wrong answer");
    }
    report(state);
}

void Apply(benchmark::State& state)
{
    const SyncAnswer& a = answer();
    onFreshStores(state, [&a](SqlConnection& db) {
        db.execute("BEGIN IMMEDIATE");
        RemoteRows store(db);
        SyncEngine::applyAnswer(store, a, 0);
        db.execute("COMMIT");
    });
}

void TextToApplied(benchmark::State& state, SyncAnswer (*read)(const QByteArray&))
{
    const QByteArray& text = answerText();
    onFreshStores(state, [&text, read](SqlConnection& db) {
        const SyncAnswer a = read(text);
        db.execute("BEGIN IMMEDIATE");
        RemoteRows store(db);
        SyncEngine::applyAnswer(store, a, 0);
        db.execute("COMMIT");
    });
}

void BareInsert(benchmark::State& state)
{
    const std::vector<Expense>& all = rows();
    onFreshStores(state, [&all](SqlConnection& db) {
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
    });
}

// The console table as usual, and the times kept for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double cpu = 0;
        double wall = 0;
    };

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                times_[run.benchmark_name()]
                    = Times{run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
    }

    void printSummary() const
    {
        const auto apply = find("Apply");
        for (const char* reader : {"simdjson", "qt"}) {
            const auto read = find(std::string("Read/") + reader);
            const auto total = find(std::string("TextToApplied/") + reader);
            if (read)
                std::printf("%-8s read: %.0f rows/s of CPU (%.1f ms CPU, %.1f ms wall)\n", reader,
                    kRows / (read->cpu / 1000.0), read->cpu, read->wall);
            if (total && apply)
                std::printf("%-8s text to applied: %.1f ms CPU, %.1f ms wall = %.2fx the apply "
                            "alone in CPU (%.1f ms), %.2fx in wall time (%.1f ms)\n",
                    reader, total->cpu, total->wall, total->cpu / apply->cpu, apply->cpu,
                    total->wall / apply->wall, apply->wall);
        }
    }

private:
    std::optional<Times> find(const std::string& prefix) const
    {
        for (const auto& [name, t] : times_)
            if (name.rfind(prefix + "/", 0) == 0 || name == prefix)
                return t;
        return std::nullopt;
    }

    std::map<std::string, Times> times_;
};

} // namespace
} // namespace dravik

int main(int argc, char** argv)
{
    using namespace dravik;
    QCoreApplication app(argc, argv);
    // Build the inputs before any timing starts.
    answer();
    benchmark::RegisterBenchmark("BareInsert", BareInsert)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("Apply", Apply)->Unit(benchmark::kMillisecond)->Iterations(5);
    for (const auto& [name, read] :
        {std::pair{"simdjson", &readWithSimdjson}, std::pair{"qt", &readWithQt}}) {
        benchmark::RegisterBenchmark((std::string("Read/") + name).c_str(), Read, read)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(
            (std::string("TextToApplied/") + name).c_str(), TextToApplied, read)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    ::benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    ::benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    ::benchmark::Shutdown();
    return 0;
}
